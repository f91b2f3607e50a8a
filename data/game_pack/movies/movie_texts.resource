<?xml version="1.0" encoding="UTF-8"?>
<texts>
	<resource name="movie_texts" type="texts">
		<chapter name="movie">
			<section name="intro">
				<phrase name="first" text="The fields change every second."/>
				<phrase name="second" text="And the tone plays on."/>
			</section>
		</chapter>
	</resource>
</texts>
