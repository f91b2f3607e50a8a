<resources>
	<resource name="kp_dark" type="resource_scene">
		<geometry name="dark" marker="kp_dark" model="demo.plain" color="0 0 0 0.6" local="1024 0 0 0 768 0 0 0 1 512 384 10"/>
	</resource>
</resources>
